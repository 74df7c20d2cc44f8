#pragma once
// The note, customer and date ranges the delivery-note listings select by: six boxes of the
// window (each named as its member), checked and read alike.

#include <QDateTime>
#include <QString>

class TCamposRango;
class TEdit;

class TRangoAlbaranes
{
public:
    TEdit *DesdeAlbaran = nullptr, *HastaAlbaran = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFecha = nullptr, *HastaFecha = nullptr;

    // The six rows, from 0 to 999999999 and over the dates given; the "to" rows are titled
    // "Hasta" alone, or with what they bound when TitulosCompletos.
    void CrearRango(const TCamposRango& Edit, const QString& FechaDesde, const QString& FechaHasta,
                    bool TitulosCompletos = false);
    // A caller's note range.
    void PonerAlbaranes(int Desde, int Hasta);
    // The four numbers are whole numbers (else a warning naming the first that is not).
    bool NumerosRangoValidos() const;
    // Both dates are dates.
    bool FechasRangoValidas() const;

    // The values typed (a date at its midnight).
    struct TValores
    {
        int DesdeAlbaran = 0, HastaAlbaran = 0, DesdeCliente = 0, HastaCliente = 0;
        QDateTime DesdeFecha, HastaFecha;
    };
    TValores ValoresRango() const;
};
