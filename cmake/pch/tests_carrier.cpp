// Compiled only so that the shared precompiled header of the test programs
// has a target of its own.
int main() { return 0; }
