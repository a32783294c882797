// Stand-in: the second game's bay has no tuning yet. "Tune" and the tuning machine's bolts do
// nothing, and the bay never enters its tuning state.
#include <string>

#include "garage/garage.h"

void Garage::Hm2TuneButton(int id) {
  (void)id;
}

void Garage::Hm2TuneBoltClicked(const std::string& id) {
  (void)id;
}
