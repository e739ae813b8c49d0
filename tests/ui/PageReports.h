#pragma once

#include <string>
#include <vector>

#include "TestUsageServer.h"

namespace zq::test {

// A page script and the reports it sends to /report/... A report settles once the server
// has answered it: a page that leaves or stops at once does so only then, since leaving
// cancels a request not yet sent, and a busy machine may not have sent it.
inline std::string PageWith(const std::string& script, const std::string& body = "<p>halaman</p>") {
    return "<!DOCTYPE html><html><body>" + body +
           "<script>"
           "function report(what) { return fetch('/report/' + what).catch(function(){}); }\n" +
           script + "</script></body></html>";
}

inline std::vector<std::string> Targets(const TestUsageServer& server) {
    std::vector<std::string> targets;
    for (const auto& request : server.Requests()) targets.push_back(request.target);
    return targets;
}

inline bool Reported(const TestUsageServer& server, const std::string& what) {
    for (const auto& target : Targets(server)) {
        if (target == "/report/" + what) return true;
    }
    return false;
}

}  // namespace zq::test
