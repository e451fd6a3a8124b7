#pragma once

// The master data's part of the program: its screens in the screen registry.
void registerMasterdata();
