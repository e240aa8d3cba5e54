// The sim's queries about the outside services: what the game asked of the game-services client
// (answered or still waiting), the local client's file, the last shared picture and text, and the
// web addresses opened.
#pragma once

#include "devtools/FieldTable.h"
#include "hosts/headless/HeadlessHost.h"

namespace zorblent {

Json ServiceRequestsJson(HeadlessHost& host);
Json ServicesFileJson(HeadlessHost& host);
Json ShareJson(HeadlessHost& host);
Json UrlsJson(HeadlessHost& host);

}  // namespace zorblent
