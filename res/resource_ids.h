#pragma once
// Resource numbers shared by quorvil.rc and the window code.

#define IDI_QUORVIL 1
#define IDB_LOGO 101
