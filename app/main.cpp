// The velto executable.
#include "app/CVeltoApp.h"

wxIMPLEMENT_APP(velto::CVeltoApp);
