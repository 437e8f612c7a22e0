// The executable `kestrova`. Its one argument: "/min" starts it hidden in the notification area.
#include <malloc.h>

#include "app/startup.h"

int main(int argc, char** argv) {
    // Two heaps for all of the program's threads, set before any starts. With a heap for each thread that
    // allocates (up to eight a core) 25 cameras' threads cost about 14 MB more, for no measurable speed.
    mallopt(M_ARENA_MAX, 2);
    return kestrova::WinMain(argc, argv);
}
