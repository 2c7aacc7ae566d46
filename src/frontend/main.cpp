#include <cstdio>

int main() {
    std::puts("frontier");
    return 0;
}
