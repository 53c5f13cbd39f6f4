#pragma once
// Calendar dates of the Gregorian calendar, on <chrono>.

#include <chrono>
#include <optional>

// The date day.month.year, or nothing when that date does not exist
// (29 February outside leap years, 31 April, month 13, day 0, a year beyond
// what std::chrono::year holds).
std::optional<std::chrono::year_month_day> CalendarDate(int day, int month, int year);

// Day of the year of a date, 0 for 1 January (365 for 31 December of a leap
// year).
int DayIndexInYear(const std::chrono::year_month_day& date);
