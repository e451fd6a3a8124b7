#pragma once

// The label screens of this folder, made known to the screen registry.
void registerLabelScreens();
