#pragma once

// Every UI class.
#include "ui/Buttons.h"
#include "ui/EditBox.h"
#include "ui/Helper.h"
#include "ui/Layout.h"
#include "ui/LayoutComponent.h"
#include "ui/LayoutParameter.h"
#include "ui/ListView.h"
#include "ui/PageView.h"
#include "ui/RichText.h"
#include "ui/Scale9Sprite.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"
#include "ui/Widget.h"
