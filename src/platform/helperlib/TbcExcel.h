#pragma once
// Excel workbooks (.xlsx) through libxlsxwriter. Rows and columns are numbered from 1. Cell
// values arrive as texts: decimals with "." as separator, dates "dd/mm/yyyy" (optionally
// followed by "hh:nn:ss"), times "hh:nn:ss"; a value that does not read as its kind is written
// as text, so nothing is lost. An empty value leaves the cell empty.
//
// Two ways of writing: the plain methods keep the sheet in memory and take cells in any order;
// the "Masivo" methods stream it row by row (constant memory), for exports of large tables, in
// the order CrearDocumentoMasivo; IniciarDatosColumnas, AsignarAnchoColumnaMasivo per column,
// CerrarDatosColumnas; IniciarDatosHoja; per row IniciarFilaMasivo, its cells in column order,
// CerrarFilaMasivo; CerrarDatosHoja; CerrarDocumentoMasivo.

#include "platform/helperlib/TbcComponente.h"

#include <QString>

#include <memory>

class TbcExcel : public TbcComponente
{
public:
    explicit TbcExcel(QObject* owner = nullptr);
    ~TbcExcel() override;

    bool CrearDocumento(const QString& NombreArchivo, QString& msgError);
    // A whole formatted sheet from the style, cell and option texts of the quote export.
    bool CrearDocumento_2(const QString& NombreArchivo, const QString& Estilos,
                          const QString& Datos, const QString& Opciones, QString& msgError);
    bool AsignarAnchoColumna(int IndiceColumna, int Ancho);
    bool AsignarValorCeldaCabecera(int IndiceFila, int IndiceColumna, const QString& Valor);
    bool AsignarValorCeldaString(int IndiceFila, int IndiceColumna, const QString& Valor);
    bool AsignarValorCeldaInteger(int IndiceFila, int IndiceColumna, const QString& Valor);
    bool AsignarValorCeldaDecimal(int IndiceFila, int IndiceColumna, const QString& Valor);
    bool AsignarValorCeldaFecha(int IndiceFila, int IndiceColumna, const QString& Valor);
    bool AsignarValorCeldaHora(int IndiceFila, int IndiceColumna, const QString& Valor);
    bool CerrarDocumento(QString& msgError);

    bool CrearDocumentoMasivo(const QString& NombreArchivo, QString& msgError);
    bool CerrarDocumentoMasivo(QString& msgError);
    bool IniciarDatosColumnas();
    bool CerrarDatosColumnas();
    bool AsignarAnchoColumnaMasivo(int IndiceColumna, int Ancho);
    bool IniciarDatosHoja();
    bool CerrarDatosHoja();
    bool IniciarFilaMasivo(int IndiceFila);
    bool CerrarFilaMasivo();
    bool AsignarValorCeldaStringMasivo(int IndiceFila, int IndiceColumna, const QString& Valor);
    bool AsignarValorCeldaIntegerMasivo(int IndiceFila, int IndiceColumna, const QString& Valor);
    bool AsignarValorCeldaDecimalMasivo(int IndiceFila, int IndiceColumna, const QString& Valor);
    bool AsignarValorCeldaFechaMasivo(int IndiceFila, int IndiceColumna, const QString& Valor);
    bool AsignarValorCeldaHoraMasivo(int IndiceFila, int IndiceColumna, const QString& Valor);

private:
    struct TLibro;
    std::unique_ptr<TLibro> m;
    bool Abrir(const QString& nombre, bool masivo, QString& msgError);
    bool Cerrar(QString& msgError);
    enum class TTipo { Cabecera, Texto, Entero, Decimal, Fecha, Hora };
    bool Escribir(int fila, int columna, const QString& valor, TTipo tipo, bool masivo);
};
