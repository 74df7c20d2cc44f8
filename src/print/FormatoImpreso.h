#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class TSqlConnection;

// Paper a format asks of the printer.
struct TPapelImpresora {
    enum class TPapel { Actual, A4, A5, Usuario };
    TPapel Papel = TPapel::Actual;
    int AnchoMM = 0; // user-defined paper only
    int AltoMM = 0;
    bool Apaisado = false;
};

// One line of a format: the keyword before the first "=" and the ";"-separated arguments.
struct TLineaFormato {
    QString Clave;
    QStringList Argumentos;
    QString Argumento(int i) const { return i < Argumentos.size() ? Argumentos[i] : QString(); }
};

// A print format (table IMPRESO) split into its sections, with its system keys. The same object
// serves every format of a print run: the line-area keys carry over from one format to the next.
class TFormatoImpreso
{
public:
    static constexpr int MaxCamposSuma = 100;

    // Page size in millimetres of a "Formato" value, and the printer paper it selects.
    static QSize TamanoPagina(const QString& formato);
    static TPapelImpresora PapelImpresora(const QString& formato);
    // The character that carries "|" through the splitting: the highest code from 255 down that
    // the text does not contain.
    static QChar DelimitadorAlternativo(const QString& instrucciones);
    TLineaFormato PartirLinea(const QString& linea) const;
    // Numbers of a format use the workstation's decimal separator; unreadable ones are 0.
    static double LeerNumero(const QString& texto);
    static int LeerEntero(const QString& texto, int porDefecto = 0);

    // Reads the IMPRESO row of the code, else of the caller's code; when neither exists the
    // previous format stays loaded (false). Throws std::runtime_error on a database error.
    bool Load(TSqlConnection& conexion, const QString& codigo, const QString& codigoLlamador);
    // Printer job title.
    QString TituloTrabajo() const;
    // A key read by name from anywhere in the text ("DocumentosAdjuntos",
    // "ConexionDocumentosAdjuntos", "DocumentoModelo"): the value after "=" of its first line.
    QString ValorClave(const QString& nombre) const;
    // The effective print-control rule of a table (the framework's; the format's own by default).
    std::function<QString(const QString& tabla)> ControlImpresionEfectivo;

    QString Codigo, Descripcion, Modo, Formato, ImpresoraPorDefecto, ControlImpresion,
        TablaControlImpresion, Instrucciones;
    bool EsModoTexto = false;
    QSize Pagina{210, 297};

    // Before the first format of a run.
    void IniciarEjecucion() { FinLineasContinuo = 9999; }
    // Splits the text into sections, registers the summed fields, inserts the watermark (any
    // text but "Ninguna"), resets and reads the system keys and derives the line limits.
    void Parse(const QString& instrucciones, const QString& marcaAgua = QString(),
               int paginaWidth = 210);
    // Runs one line's system key (items are drawn by the page layout).
    void Execute(const QString& linea);

    // How a table name becomes its physical name (the data module's rule when unset). The pool
    // of linked tables must use the same rule, as it finds its links by that name.
    std::function<QString(const QString&)> NombreTablaReal;
    // Output goes to a printer: the first label position is read (and asked for unless silent).
    bool SalidaImpresora = false;
    bool ImpresionSinDialogo = false;

    QChar DelimitadorStdAlt;
    QStringList InstrucSis, InstrucCab, InstrucLin, InstrucPieSumaYSigue, InstrucPie, InstrucPiePag;
    QStringList CamposSuma;
    bool TieneInstrucciones = false;

    double MargenX = 0, MargenY = 0;
    double CompresionX = 1, CompresionY = 1;
    int NumColumnasX = 1, NumColumnasY = 1;
    double MedidasX = 0, MedidasY = 0;
    int PosicionContadorImpresosPorHoja = 1;
    int AlturaLinea = 0;
    int InicioLineas = 0;
    int FinLineas = 0;
    int FinLineasContinuo = 9999;
    QStringList DriversAlternativos; // "source>target", base names
    // Where "DriverAlternativo" reads and installs its files (empty: the program's "drivers"
    // folder, and the data folder's).
    QString CarpetaDriversOrigen, CarpetaDriversDestino;
    QStringList Conexiones;          // "physical table>keys"
    QStringList ListaGruposAnalisis; // "GrupoAnalisisNN;table,group,key"
    QString Directiva;

    int NumeroLineasMax = 0;
    int NumeroLineasMaxContinuo = 0;
    int NumeroImpresosPorHoja = 1;
    int ContadorImpresosPorHoja = 2;

private:
    QStringList* Seccion(const QString& clave);
    void InsertarMarcaAgua(const QString& marcaAgua, int paginaWidth);
    void ReiniciarClavesSistema();
    void CopiarDriversAlternativos();
    int LeerPosicionPrimeraEtiqueta(const QString& argumento) const;
};
