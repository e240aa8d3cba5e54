#include <cstdio>

int main() {
    std::puts("zorblent-sim: the headless runner is being built");
    return 0;
}
