#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("Kestrava " KESTRAVA_VERSION);
            return 0;
        }
    }
    std::fputs("Kestrava: no command-line road is built yet in this version.\n", stderr);
    return 1;
}
