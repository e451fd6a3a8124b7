// Compiled only so that the shared precompiled header of the benchmarks has a
// target of its own.
int main() { return 0; }
