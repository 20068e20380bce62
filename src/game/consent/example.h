// The consent screen's country picker: fills the drop-down list with every country and its
// flag, and shows the chosen one's flag, name and code beside it.
#pragma once
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/ui.h"

namespace vesk {

class Example : public Component {
 public:
  VESK_COMPONENT(Example)
  Ref<UiImage> Flag;            // the chosen country's flag
  Ref<UiLabel> CountryName;     // the chosen country's name and code: " Japan, JP"
  Ref<UiDropdown> CountryList;  // every country, in list order; its caption shows the name

  // Shows the country at a list index; an index outside the list is logged and ignored.
  void OnCountriesListChange(int flagIndex);
  // The list's value-changed event hands the index over as a number.
  void OnCountriesListChange(float flagIndex);

  // Fills the list in one step, listens to it and shows its first country.
  void on_start() override;
};

}  // namespace vesk
