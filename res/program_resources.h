// The program's resources (the texts res/<kind>_<id>.txt and the icons res/icon_<id>.png), built
// into the library slidora_resources.
#pragma once

// Hands the resources to the platform (SetResources, platform/window/resources.h). The program,
// and every tool or test that shows a dialog or a cursor, calls it once at start.
void InstallProgramResources();
