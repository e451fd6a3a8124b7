#pragma once

// The weighing counter's part of the program: its screen in the screen registry.
void registerWeighingCounter();
