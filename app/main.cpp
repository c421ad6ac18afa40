#include <cstdio>
int main() { std::puts("varnik"); return 0; }
