// A stand-alone `camdata serve`, for tests until the inspector carries the
// subcommand: camdata-serve-dev --model NAME [options].
#include "tools/serve/serve_command.h"

int main(int argc, char **argv)
{
    return camdata::serve::RunServe(argc, argv);
}
