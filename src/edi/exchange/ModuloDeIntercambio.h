#pragma once
// The data modules the exchange's writers and importers work with: the program's own when it
// works on the same database, otherwise one the writer creates (and owns) on that database.

class TXOQDatabase;

template <class T, class Crear>
T& ModuloDe(T* Global, T*& Propio, TXOQDatabase* Database, Crear&& Nuevo)
{
    if (Global && Global->Database() == Database)
        return *Global;
    if (!Propio)
        Propio = Nuevo();
    return *Propio;
}
