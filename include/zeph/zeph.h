/* The whole interface of the Zeph map display engine. Start with types.h for the rules that hold everywhere. */
#ifndef ZEPH_ZEPH_H
#define ZEPH_ZEPH_H

#include "zeph/annotations.h"
#include "zeph/binding.h"
#include "zeph/conversions.h"
#include "zeph/coordsys.h"
#include "zeph/device.h"
#include "zeph/drawing.h"
#include "zeph/errors.h"
#include "zeph/features.h"
#include "zeph/files.h"
#include "zeph/find.h"
#include "zeph/geodict.h"
#include "zeph/geosets.h"
#include "zeph/layer_info.h"
#include "zeph/layers.h"
#include "zeph/legends.h"
#include "zeph/lists.h"
#include "zeph/maps.h"
#include "zeph/memory.h"
#include "zeph/metadata.h"
#include "zeph/selection.h"
#include "zeph/styles.h"
#include "zeph/tables.h"
#include "zeph/text.h"
#include "zeph/themes.h"
#include "zeph/types.h"
#include "zeph/units.h"

#endif
