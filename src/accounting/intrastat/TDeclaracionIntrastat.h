#pragma once
// The Intrastat declaration of one flow and period: the items of INTRSTAT read by a key range,
// merged into declaration lines, and the CUSDEC interchange built from them and written to a
// file. The printed forms merge the same way but keep the member-state codes as typed. Runs
// without windows.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TImporte;
class TXOQDatabase;

// One item of INTRSTAT, or one merged line of a declaration (Linea numbers it).
struct TPartidaIntrastat
{
    QString TipoTransaccion;
    int Ejercicio = 0;
    int Mes = 0;
    QString NumeroPeriodo;
    QString Caracter;
    int NumeroPartida = 0;
    int Linea = 0;
    QString CodigoMercancia, Descripcion, CodigoEstado, CodigoProvincia, CondicionesEntrega,
        NaturalezaTransaccion, ModalidadTransporte, PuertoAeropuerto, PaisOrigen, RegimenEstadistico;
    std::optional<double> MasaNeta;
    QString UnidadSuplementaria;
    std::optional<double> ImporteFacturado, ValorEstadistico;
    QString DocumentoOrigen, NIFOperador;
};

// The period and item range being declared.
struct TPeriodoIntrastat
{
    QString TipoTransaccion; // "Expedicion" or "Importacion"
    int Ejercicio = 0;
    int Mes = 0;
    QString NumeroPeriodo = QStringLiteral("1");
    QString Caracter = QStringLiteral("Normal");
    int DesdePartida = 1;
    int HastaPartida = 32767;
    bool EsExpedicion() const { return TipoTransaccion == QLatin1String("Expedicion"); }
    bool SinOperacion() const { return Caracter == QLatin1String("Sin Operacion"); }
};

// The declaring company and, when there is one, the agent declaring on its behalf.
struct TDeclaranteIntrastat
{
    QString CIF, RazonSocial, Direccion, CodigoPostal, Poblacion, Provincia;
    QString CIFTercero, NombreTercero, DireccionTercero, CodigoPostalTercero, PoblacionTercero, ProvinciaTercero;
};

struct TOpcionesCusdec
{
    QDate FechaEnvio;
    QDateTime Ahora;          // the moment that makes the interchange reference
    bool Detallada = true;    // "Detallada" or not
    bool Prueba = false;      // a test interchange
    QString DeclaracionPrevia; // the reference a correcting or cancelling declaration points to
};

class TDeclaracionIntrastat
{
public:
    explicit TDeclaracionIntrastat(TXOQDatabase* Database, int EmpresaContable = 0);

    // The items of the period from DesdePartida to HastaPartida, by item number.
    QList<TPartidaIntrastat> Partidas(const TPeriodoIntrastat& Periodo) const;
    // The declarant from the general parameters.
    static TDeclaranteIntrastat DeclaranteDeParametros();

    // The declaration lines of the items. Merging joins items of equal goods, partner, state,
    // terms, nature, mode, port, origin, procedure and province (summing mass, amounts and
    // supplementary units) and numbers the lines in order; without merging each item is a line
    // numbered by its item number. ParaFichero declares an empty state as "ES" and "GR" as
    // "EL"; the printed forms keep the code as typed.
    static QList<TPartidaIntrastat> Lineas(const QList<TPartidaIntrastat>& Partidas, const TPeriodoIntrastat& Periodo,
                                           bool Reagrupar, bool ParaFichero);
    // The declaration characters, in the order the windows offer them.
    static const QStringList& Caracteres();
    // The one-letter code of a declaration character ("O" for "Sin Operacion").
    static QString CodigoCaracter(const QString& Caracter);

    // The segments of the interchange, one per entry, each ending with "'".
    static QStringList Segmentos(const QList<TPartidaIntrastat>& Lineas, const TPeriodoIntrastat& Periodo,
                                 const TDeclaranteIntrastat& Declarante, const TOpcionesCusdec& Opciones);
    // The file's bytes: byte-order mark, UTF-8, each segment followed by CR LF.
    static QByteArray Contenido(const QStringList& Segmentos);
    // Writes the file whole or not at all; false when it could not be written.
    static bool GrabarFichero(const QString& Ruta, const QStringList& Segmentos);

    // A value made safe for the interchange: letters outside its repertoire transliterated,
    // cut to Maximo characters (0: no cut), and the release character before "'", "+", ":", "?".
    static QString Valor(const QString& Texto, int Maximo = 0);
    // Numbers as the declaration writes them, with a decimal comma whatever the locale.
    static QString DosDecimales(double Valor);
    static QString DosDecimales(const TImporte& Valor);
    static QString General(double Valor);
    // A supplementary-unit text read as a number (0 when it is none).
    static double Unidades(const QString& Texto);

private:
    TXOQDatabase* m_db;
    QString m_prefijo;
};
