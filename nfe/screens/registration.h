#pragma once

// The NF-e screens of this folder, made known to the screen registry.
void registerNFeScreens();
