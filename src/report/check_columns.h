#pragma once
// The columns of a row of report/checks.def, named once, in their order. A use of the rows defines
// QUORVIL_CHECK(...) and takes from the row only the columns it needs, by name:
//
//   #define QUORVIL_CHECK(...) bool QUORVIL_CHECK_COLUMN(field, __VA_ARGS__) = false;
//   #include "report/checks.def"
//   #undef QUORVIL_CHECK
//
// QUORVIL_CHECK_TEXT(column, __VA_ARGS__) is a column as a string literal, QUORVIL_CHECK_JOIN(a, b)
// a token joined of two, either of them a column.

// Each column's place in a row.
#define QUORVIL_CHECK_AT_field 0
#define QUORVIL_CHECK_AT_box 1
#define QUORVIL_CHECK_AT_operation 2
#define QUORVIL_CHECK_AT_receiver 3
#define QUORVIL_CHECK_AT_stay_message 4
#define QUORVIL_CHECK_AT_stay_text 5
#define QUORVIL_CHECK_AT_move_message 6
#define QUORVIL_CHECK_AT_move_text 7
#define QUORVIL_CHECK_AT_refusal 8
#define QUORVIL_CHECK_AT_words 9
#define QUORVIL_CHECK_AT_was_not 10
#define QUORVIL_CHECK_AT_ticked 11
#define QUORVIL_CHECK_AT_ends_trial 12

#define QUORVIL_CHECK_COLUMN(column, ...) QUORVIL_CHECK_PICK(QUORVIL_CHECK_AT_##column, __VA_ARGS__)
#define QUORVIL_CHECK_TEXT(column, ...) QUORVIL_CHECK_QUOTE(QUORVIL_CHECK_COLUMN(column, __VA_ARGS__))
#define QUORVIL_CHECK_JOIN(a, b) QUORVIL_CHECK_JOIN_(a, b)

// The machinery: the place's column, found by dropping the columns before it.
#define QUORVIL_CHECK_PICK(at, ...) QUORVIL_CHECK_PICK_(at, __VA_ARGS__)
#define QUORVIL_CHECK_PICK_(at, ...) QUORVIL_CHECK_DROP_##at(__VA_ARGS__)
#define QUORVIL_CHECK_DROP_0(first, ...) first
#define QUORVIL_CHECK_DROP_1(first, ...) QUORVIL_CHECK_DROP_0(__VA_ARGS__)
#define QUORVIL_CHECK_DROP_2(first, ...) QUORVIL_CHECK_DROP_1(__VA_ARGS__)
#define QUORVIL_CHECK_DROP_3(first, ...) QUORVIL_CHECK_DROP_2(__VA_ARGS__)
#define QUORVIL_CHECK_DROP_4(first, ...) QUORVIL_CHECK_DROP_3(__VA_ARGS__)
#define QUORVIL_CHECK_DROP_5(first, ...) QUORVIL_CHECK_DROP_4(__VA_ARGS__)
#define QUORVIL_CHECK_DROP_6(first, ...) QUORVIL_CHECK_DROP_5(__VA_ARGS__)
#define QUORVIL_CHECK_DROP_7(first, ...) QUORVIL_CHECK_DROP_6(__VA_ARGS__)
#define QUORVIL_CHECK_DROP_8(first, ...) QUORVIL_CHECK_DROP_7(__VA_ARGS__)
#define QUORVIL_CHECK_DROP_9(first, ...) QUORVIL_CHECK_DROP_8(__VA_ARGS__)
#define QUORVIL_CHECK_DROP_10(first, ...) QUORVIL_CHECK_DROP_9(__VA_ARGS__)
#define QUORVIL_CHECK_DROP_11(first, ...) QUORVIL_CHECK_DROP_10(__VA_ARGS__)
#define QUORVIL_CHECK_DROP_12(first, ...) QUORVIL_CHECK_DROP_11(__VA_ARGS__)
#define QUORVIL_CHECK_QUOTE(token) QUORVIL_CHECK_QUOTE_(token)
#define QUORVIL_CHECK_QUOTE_(token) #token
#define QUORVIL_CHECK_JOIN_(a, b) a##b
