// The six neighbour cities of every city. The scenario files carry no such
// table, so it is derived from the map: up to six cities whose regions
// border the city's, nearest first. It is derived on the first query after
// a world's map caches were marked stale; a test may set rows of its own.
#pragma once

constexpr int kNeighbourCitiesPerCity = 6;

// Writes the city's neighbour indexes to out (-1 for an empty entry);
// nothing for a city index outside 0..49.
void GetNeighbourCityIndexes(int city, int (&out)[kNeighbourCitiesPerCity]);
// Sets one row (at most six entries; the rest of the row is emptied); the
// table then counts as derived until it is marked stale.
void SetNeighbourCityIndexes(int city, const int* indexes, int count);
// The next query derives the table from the map again.
void MarkNeighbourCitiesStale();
