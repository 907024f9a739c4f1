/* A host built against an installed Zeph: it finds the resource library, the line styles and the server driver.
   The first argument is a folder it may write in; a second, "without-driver", expects the driver to be missing. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zeph/zeph.h>

#include "../host/check.h"

static char text[1000];

/* The texts of errors are kept in the resource library. */
static void resources(void) {
  ZephMemHandle foreign = text;
  CHECK(!CVMemReAlloc(10, &foreign, NULL));
  CHECK(CVGetErrorText(NULL, text, sizeof text) && strstr(text, "memory handle is not valid"));
  CVClearErrors(NULL);
}

static void line_styles(void) { CHECK(CVGetLineStyleCount() > ZEPH_PEN_FIRST_LINE_STYLE); }

/* With the driver loaded, a data source that does not exist fails on connecting; without, on loading it. */
static void server_driver(const char* folder, int driverRemoved) {
  char path[600], alias[40];
  FILE* file;

  CHECK(strlen(folder) < 500);
  sprintf(path, "%s/remote.TAB", folder);
  file = fopen(path, "w");
  CHECK(file != NULL);
  fputs(
      "!table\n!version 300\n\nDefinition Table\n"
      "  Type ODBC Table \"SELECT id FROM places\" Connection \"DSN=zeph_no_such_source\"\n",
      file);
  CHECK(fclose(file) == 0);

  CHECK(!CVOpenTable(path, alias, sizeof alias));
  CHECK(CVGetErrorText(NULL, text, sizeof text));
  printf("Opening a table on a missing data source: %s\n", text);
  if (driverRemoved) {
    CHECK(strstr(text, "The server driver") && strstr(text, "could not be loaded"));
    CHECK(strstr(text, "/zeph/libcvzsrv30.so")); /* where the installation keeps it */
  } else {
    CHECK(strstr(text, "could not be loaded") == NULL && strstr(text, "Data source name not found"));
  }
  CVClearErrors(NULL);
}

int main(int argc, char** argv) {
  CHECK(argc == 2 || (argc == 3 && strcmp(argv[2], "without-driver") == 0));
  resources();
  line_styles();
  server_driver(argv[1], argc == 3);
  return 0;
}
