// STUB: not built yet.
int main() { return 1; }
