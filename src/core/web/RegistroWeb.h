#pragma once
// The windows that show web pages (dashboard, web explorer, web CRM page) and the embedded
// browser of the documents viewer, registered by class name.
void RegistrarWeb();
