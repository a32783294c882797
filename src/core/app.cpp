/*
 * Returns 0 at once, without reading its arguments.
 */
#include "core/app.h"

int RunQuernwick(int, char**) {
  return 0;
}
