#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace corvel {

// The `corvel` program: play, run, check. Returns the process exit code.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace corvel
