#pragma once
// The editor's own numbers: the values its operations take and answer that mean something beyond
// their digits. The program and the stand-in editor both use these names.

#include <cstdint>

namespace quorvil::jed {

// MapMode: the map shows and picks surfaces.
inline constexpr std::int32_t kSurfaceMapMode = 1;

// Multiselection kinds, the argument of NMultiSelected and ClearMultiselection. The editor keeps one
// multiselection per kind; kind 1 holds surfaces.
inline constexpr std::int32_t kFirstMultiselection = 0;
inline constexpr std::int32_t kSurfaceMultiselection = 1;
inline constexpr std::int32_t kLastMultiselection = 6;
inline constexpr std::int32_t kMultiselectionKinds = kLastMultiselection - kFirstMultiselection + 1;

// The index of the first surface of the surface multiselection, for GetSelectedSF.
inline constexpr std::int32_t kFirstSelected = 0;

// SendKey(shift, key) with no shift keys and the key code of the letter A asks the editor to adjoin
// its current surface.
inline constexpr std::int32_t kNoShift = 0;
inline constexpr std::int32_t kAdjoinKey = 65;  // 'A'

// GetAdjoinSC of a surface that has no adjoin.
inline constexpr std::int32_t kNoAdjoin = -1;

}  // namespace quorvil::jed
