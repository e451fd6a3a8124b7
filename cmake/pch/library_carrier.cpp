// Compiled only so that the shared precompiled header of the libraries has a
// target of its own.
int projectLibraryPchCarrier() { return 0; }
