#pragma once
// The designer's catalogue data (assets/Catalogue.json): for each of the seven lists, its items
// in carousel order with their ids, texts and RPM values. Pictures and models are the scene's;
// this fills only what a designer tunes. Bad data never stops the game: a list or item that
// does not read is left out with a log line naming it, and the rest loads.

#include <string_view>

class LoadoutCatalogue;

struct CatalogueLoadReport {
    int items = 0;        // items loaded into the lists
    int skipped = 0;      // items or lists left out
    bool parsed = false;  // the text was a JSON object
};

// Replaces every list named in the text (the lists it does not name stay as they were). The
// choices are left alone: call it on the scene's catalogue inside the BuildScope that creates
// it, so its choices start on these items, or Reset a catalogue of its own afterwards.
CatalogueLoadReport LoadCatalogue(std::string_view jsonText, LoadoutCatalogue& into);

// The same from the text resource `name` (default "Catalogue").
CatalogueLoadReport LoadCatalogueResource(LoadoutCatalogue& into,
                                          std::string_view name = "Catalogue");
