// Lets the game's web page call the API from another origin (the page on its own host, the
// server on another): every answer says any origin may read it, and a preflight (OPTIONS) is
// answered with the methods and headers the API takes. Any origin is safe here: the API reads no
// cookies and no ambient credentials, only the bearer token a page holds itself.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "server/http/HttpMessage.h"

namespace zorblent::server {

// The field every answer of the API carries, its refusals by the HTTP front included.
const std::vector<std::pair<std::string, std::string>>& OtherOriginsAllowed();

// The answer to a preflight of any path.
HttpResponse PreflightAnswer();

}  // namespace zorblent::server
