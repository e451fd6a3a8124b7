#pragma once

// Every subsystem's part of the program, registered once at start.
void registerSubsystems();
