#pragma once
// The designer's catalogue data (assets/Catalogue.json): for each of the seven lists, its items
// in carousel order with their ids, texts and RPM values. Pictures and models are the scene's;
// this fills only what a designer tunes. Bad data never stops the game: a list or item that
// does not read is left out with a log line naming it, and the rest loads.

#include <string_view>

class StaticData;

struct CatalogueLoadReport {
    int items = 0;        // items loaded into the lists
    int skipped = 0;      // items or lists left out
    bool parsed = false;  // the text was a JSON object
};

// Replaces every list named in the text (the lists it does not name stay as they were). Call
// it on a catalogue inside the BuildScope that creates it, so its choices start on these items.
CatalogueLoadReport LoadCatalogue(std::string_view jsonText, StaticData& into);

// The same from the text resource `name` (default "Catalogue").
CatalogueLoadReport LoadCatalogueResource(StaticData& into, std::string_view name = "Catalogue");
