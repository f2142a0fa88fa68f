// Where the game finds its scene manifest when --scenes names none.
#pragma once

#include <string>

// levels/scenes.json of the source tree the executable was built in (build/bin/
// sits two levels below it), else of the current directory.
std::string DefaultManifest();
