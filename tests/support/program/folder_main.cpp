// The main function of a folder's test program: runs the test named on the command line.
#include "test_registry.h"

int main(int argc, char **argv)
{
    return testregistry::runNamed(argc, argv);
}
