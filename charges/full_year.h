#pragma once
// Entries from PBX text lines store the two printed digits of the year, entries made from the
// PC clock (compensation bookings, memory records, the converter) store year - 1900, which is
// 100 and more since 2000. Every comparison and display of a year goes through this one rule;
// stored records keep their byte as it is.

namespace rz {

/// The calendar year of a stored year byte: y >= 100 is 1900 + y; two digits below 80 are
/// 2000 + y, from 80 on 1900 + y.
constexpr int fullYear(int y) {
    if (y >= 100) return 1900 + y;
    return y < 80 ? 2000 + y : 1900 + y;
}

}  // namespace rz
