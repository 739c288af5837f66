#pragma once

#include <QStringList>

namespace dovalek {

// The fixed option lists whose chosen entry is stored as text: the editors
// offer them and the stored values are these texts, so they live in one place.
namespace option_lists {

// Installation components. A defect can also be about an inverter, which a
// switchboard never is, so the defect's list has "Omvormer" after the eight.
const QStringList& defectComponents();
const QStringList& switchboardComponents();

// A switchboard's protection category: "I", "II", "I/II".
const QStringList& beschermingsklassen();
// The cores of a main switch: "1" to "5".
const QStringList& hoofdschakelaarCores();
// The units of the measurement grid's Zcir and Ik rows, the first as default.
const QStringList& zcirUnits();
const QStringList& ikUnits();

// The solar installation's choices.
const QStringList& solarBuildingTypes();
const QStringList& solarRoofTypes();
const QStringList& solarOrientations();
const QStringList& solarFrames();
const QStringList& solarCloudCovers();
const QStringList& solarTemperatures();
// "Ja", "Nee", "N.v.t.": the installation's documents present or not.
const QStringList& solarYesNo();

// The equipotential bonding rows: the standard descriptions, the conductor
// materials and the cross sections in mm².
const QStringList& vereffeningDescriptions();
const QStringList& vereffeningConductorTypes();
const QStringList& vereffeningCrossSections();

} // namespace option_lists
} // namespace dovalek
