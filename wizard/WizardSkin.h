#pragma once
// Skin pictures of the wizard pages and their dialogs (OC_Resdll bitmap ids).
// The skin stand-in reads its page pictures from this list.
#define SKIN_PAGE 101      // start page and message page
#define SKIN_PAGE_502 340  // wireless settings page
#define SKIN_PAGE_503 341  // subnet mask page
#define SKIN_PAGE_504 342  // manual wireless page
#define SKIN_PAGE_505 343  // address list page
#define SKIN_PAGE_506 344  // network-change question
#define SKIN_PAGE_507 345  // PC address entry
#define SKIN_PAGE_508 346  // connecting panel
#define SKIN_PAGE_509 347  // display selection page
#define SKIN_PROFILE_FORM 349      // profile editor and details view (480 x 515)
#define SKIN_MY_CONNECTION 296     // My Connection picker (480 x 330)
#define SKIN_SCAN_SSID 348  // wireless network scan dialog (close box at 330, 5)
