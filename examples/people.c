/* The host's numbers, and the dBASE file and the view that it keeps them in. */
#include "people.h"

#include <stdio.h>

#include "shapes.h"

/* The names are keys as well as labels: the view below and the binding by name both match them
   with the names in the world table, so a changed spelling loses its country. Each must also fit
   the 40 characters of the NAME field; "United States of America" takes 24. */
const Country PEOPLE[COUNTRIES] = {{"China", 1411},
                                   {"India", 1380},
                                   {"United States of America", 331},
                                   {"Indonesia", 274},
                                   {"Pakistan", 221},
                                   {"Brazil", 213},
                                   {"Nigeria", 206},
                                   {"Bangladesh", 165},
                                   {"Russia", 146},
                                   {"Mexico", 129},
                                   {"Japan", 126},
                                   {"Ethiopia", 115},
                                   {"Philippines", 110},
                                   {"Egypt", 102},
                                   {"Vietnam", 97},
                                   {"Dem. Rep. Congo", 90},
                                   {"Turkey", 84},
                                   {"Iran", 84},
                                   {"Germany", 83},
                                   {"Thailand", 70},
                                   {"United Kingdom", 67},
                                   {"France", 67},
                                   {"Italy", 60},
                                   {"Tanzania", 60},
                                   {"South Africa", 59},
                                   {"Myanmar", 54},
                                   {"Kenya", 54},
                                   {"South Korea", 52},
                                   {"Colombia", 51},
                                   {"Spain", 47},
                                   {"Uganda", 46},
                                   {"Argentina", 45},
                                   {"Algeria", 44},
                                   {"Sudan", 44},
                                   {"Ukraine", 44},
                                   {"Iraq", 40},
                                   {"Afghanistan", 39},
                                   {"Poland", 38},
                                   {"Canada", 38},
                                   {"Morocco", 37},
                                   {"Saudi Arabia", 35},
                                   {"Uzbekistan", 34},
                                   {"Peru", 33},
                                   {"Angola", 33},
                                   {"Malaysia", 32},
                                   {"Mozambique", 31},
                                   {"Ghana", 31},
                                   {"Yemen", 30},
                                   {"Nepal", 29},
                                   {"Venezuela", 28},
                                   {"Australia", 26}};

/* The conditions run from left to right, so nothing is written to a file that did not open. The
   result of fclose counts too, since buffered text may fail to reach the disk only then. */
static void writeFile(const char* name, const char* text) {
  FILE* file = fopen(pathOf(name), "w");
  check(file && fputs(text, file) >= 0 && fclose(file) == 0, NULL);
}

/* Makes three files that build on each other: the data, the definition that makes a table of it,
   and the view that joins this table to the world table. The output folder must be set before, as
   pathOf puts it in front of each name. */
void writePeople(void) {
  /* RECORD is 1 + 40 + 10 = 51 bytes and HEADER is 32 + 64 + 1 = 97, the last byte being the 0x0D
     after the two fields. */
  enum { NAME_WIDTH = 40, PEOPLE_WIDTH = 10, RECORD = 1 + NAME_WIDTH + PEOPLE_WIDTH, HEADER = 32 + 2 * 32 + 1 };
  /* Binary mode matters: the width of PEOPLE is stored as a byte of value 10, which a text stream
     on Windows would write as two bytes, shifting all that follows. */
  FILE* file = fopen(pathOf("people.dbf"), "wb");
  check(file != NULL, NULL);

  /* Shown in docs/own-numbers.md. */
  /* A dBASE III file: a header of 32 bytes (version 3, a date as years since 1900, month and day, the number of
   * records, the lengths of the header and of a record, little-endian), one of 32 for each field (name, type,
   * width, decimals), 0x0D, the records, each after a blank that says it is not deleted, and 0x1A. */
  const unsigned char header[32] = {3, 126, 1, 1, COUNTRIES, 0, 0, 0, HEADER & 0xFF, HEADER >> 8, RECORD, 0};
  const unsigned char name[32] = {'N', 'A', 'M', 'E', [11] = 'C', [16] = NAME_WIDTH};
  /* The width covers the whole number with its point and its decimal, so 10 leaves eight places
     before the point. */
  const unsigned char people[32] = {'P', 'E', 'O', 'P', 'L', 'E', [11] = 'N', [16] = PEOPLE_WIDTH, [17] = 1};
  fwrite(header, 1, 32, file);
  fwrite(name, 1, 32, file);
  fwrite(people, 1, 32, file);
  fputc(0x0D, file);
  for (int i = 0; i < COUNTRIES; i++) {
    /* The widths are minimums, so they pad but do not cut. China gives a blank, the name with 35
       blanks after it, and 1411.0 with 4 blanks before it: 51 bytes, as the header says. */
    fprintf(file, " %-*s%*.1f", NAME_WIDTH, PEOPLE[i].name, PEOPLE_WIDTH, PEOPLE[i].people);
  }
  fputc(0x1A, file);
  /* End of what docs/own-numbers.md shows. */
  check(fclose(file) == 0, NULL);

  /* The widths stand here as plain text, so a change to NAME_WIDTH or PEOPLE_WIDTH has to be
     repeated in these lines. */
  writeFile("people.TAB",
            "!table\n"
            "!version 300\n"
            "!charset WindowsLatin1\n"
            "\n"
            "Definition Table\n"
            "  Type DBF charset \"WindowsLatin1\"\n"
            "  Fields 2\n"
            "    NAME char (40) ;\n"
            "    PEOPLE decimal (10, 1) ;\n");
  /* The view opens both tables by name, so world.TAB must lie beside it. A country whose name
     equals no GEONAME gets no row. */
  writeFile("world_people.TAB",
            "!table\n"
            "!version 300\n"
            "Open Table \"people\" Hide\n"
            "Open Table \"world\" Hide\n"
            "Create View v As Select NAME, PEOPLE From people, world Where people.NAME = world.GEONAME\n");
}
