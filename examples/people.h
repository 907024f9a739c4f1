/* The people of 51 countries, which own_numbers.c shows on a map in two ways. */
#ifndef PEOPLE_H
#define PEOPLE_H

#include <zeph/zeph.h>

/* In millions, about 2020: approximate, typed in for the example. Do not cite them. */
typedef struct Country {
  const char* name;
  double people;
} Country;

enum { COUNTRIES = 51 };

/* The map, in pixels. */
enum { MAP_WIDTH = 1000, MAP_HEIGHT = 450 };
extern const Country PEOPLE[COUNTRIES];

/* A file of that name in the folder where the example leaves its tables. */
const char* pathOf(const char* name);

/* Writes people.dbf, its definition people.TAB, and world_people.TAB, a view that joins it to the table world. */
void writePeople(void);

/* Opens that view, shows it as a theme of the people, and draws it into own-numbers.png. */
void drawView(ZephMap map);

#endif
