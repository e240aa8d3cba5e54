/*
 * Builds one shell command that makes a CA, a server certificate signed by it and an unrelated
 * key, runs it in a fresh temporary folder, and hands back the paths with a flag telling whether
 * it worked.
 */
#include "tests/server/TestCertificates.h"

#include <unistd.h>

#include <cstdlib>

namespace zorblent::server::test {

Certificates MakeCertificates(const std::string& name) {
    namespace fs = std::filesystem;
    Certificates made;
    made.folder = fs::temp_directory_path() / ("zorblent-" + name + "-" + std::to_string(::getpid()));
    // Calls with one name in one process get the same folder, so leftovers of an earlier call are
    // cleared first.
    fs::remove_all(made.folder);
    fs::create_directories(made.folder);
    const std::string in = "cd '" + made.folder.string() + "' && ";
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
    const std::string script =
        in + "openssl req -x509" + ec + "-keyout ca.key -out ca.pem -days 2 -subj /CN=ZorblentTestCA" +
        " && openssl req" + ec + "-keyout server.key -out server.csr -subj /CN=127.0.0.1" +
        " && printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > ext.cnf" +
        " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile ext.cnf"
        " -out server.pem && openssl genpkey -algorithm ec -pkeyopt ec_paramgen_curve:prime256v1 -out other.key";
    // The steps are joined by &&, so zero means every one succeeded; the paths below are filled in
    // either way.
    made.made = std::system(("(" + script + ") > /dev/null 2>&1").c_str()) == 0;
    made.ca = (made.folder / "ca.pem").string();
    made.certificate = (made.folder / "server.pem").string();
    made.key = (made.folder / "server.key").string();
    made.otherKey = (made.folder / "other.key").string();
    return made;
}

}  // namespace zorblent::server::test
