/*
 * Makes the origin header a default of the server and registers one OPTIONS handler for every
 * path, which answers without calling the API.
 */
#include "server/http/Cors.h"

namespace zorblent::server {

void AllowOtherOrigins(httplib::Server& server) {
    server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    server.Options(R"(/.*)", [](const httplib::Request&, httplib::Response& res) {
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT");
        res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
        // Lets a browser reuse the preflight's answer for ten minutes.
        res.set_header("Access-Control-Max-Age", "600");
    });
}

}  // namespace zorblent::server
