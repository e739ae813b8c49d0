#pragma once

#include <string>
#include <vector>

#include "../TempFolder.h"

namespace zq::test {

// The desktop's default browser, mail program and telephone, for this test process: a
// desktop entry in the session's own data folder, made the default for the web's, mail's
// and telephone's addresses and for PDF documents, which writes down each address it is
// handed. Made before the toolkit starts: the folders are read once per process.
class StandInDesktop {
public:
    StandInDesktop();
    StandInDesktop(const StandInDesktop&) = delete;
    StandInDesktop& operator=(const StandInDesktop&) = delete;

private:
    TempFolder folder_;
};

// Every address handed to the stand-in since the test began, in order.
std::vector<std::string> HandedToDesktop();
// A test begins: what earlier tests of the process handed out is forgotten.
void ForgetHandedToDesktop();

}  // namespace zq::test
