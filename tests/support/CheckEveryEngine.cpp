// Linked into every test executable: in the sanitizer build each engine a test
// makes checks the game's invariants at the end of every frame.
#include "frame/level/InvariantCheck.h"

namespace {
[[maybe_unused]] const bool kEveryEngineChecked = [] {
#ifdef BARNLOOP_CHECK_INVARIANTS
    InvariantCheck::InstallInEveryEngine();
#endif
    return true;
}();
}  // namespace
