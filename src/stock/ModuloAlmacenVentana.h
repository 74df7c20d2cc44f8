#pragma once
// The stock module a stock window works with.

class QObject;
class TMDAlmacen;

// The one given, else the application's, else one of the window's own (owned by Owner).
TMDAlmacen* ModuloAlmacenVentana(TMDAlmacen* Dado, QObject* Owner);
