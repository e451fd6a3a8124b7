#pragma once

// Finance's part of the program: its screens in the screen registry.
void registerFinance();
